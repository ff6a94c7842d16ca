// sound-synth <recipe.snd> <out.wav|out.ogg>: renders one sound recipe to a WAV or Ogg Vorbis file.
#include <exception>
#include <iostream>
#include <string>

#include "OggFile.h"
#include "RecipeParser.h"
#include "Synth.h"
#include "WavFile.h"

// Exits with 2 for a wrong argument count, 1 for a caught exception and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sound-synth <recipe.snd> <out.wav|out.ogg>\n";
        return 2;
    }
    try {
        const std::string out = argv[2];
        synth::Audio audio = synth::Synth::render(synth::RecipeParser::parseFile(argv[1]));
        // The match is case-sensitive, and any name without this suffix gets WAV data. Rendering
        // has already finished, so a recipe error throws before either writer runs.
        if (out.ends_with(".ogg"))
            synth::OggFile::write(audio, out);
        else
            synth::WavFile::write(audio, out);
    } catch (const std::exception& e) {
        std::cerr << "sound-synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
