// sound-synth <recipe.snd> <out.wav>: renders one sound recipe to a WAV file.
#include <exception>
#include <iostream>

#include "RecipeParser.h"
#include "Synth.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sound-synth <recipe.snd> <out.wav>\n";
        return 2;
    }
    try {
        synth::WavFile::write(synth::Synth::render(synth::RecipeParser::parseFile(argv[1])),
                              argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "sound-synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
