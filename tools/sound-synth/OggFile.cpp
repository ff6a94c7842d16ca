/*
 * Encodes float audio to an Ogg Vorbis stream in memory and writes it to a file. Samples go
 * through libvorbis in chunks, its blocks become packets, and libogg gathers the packets into
 * pages that are appended to the output. The header packets have to come before the audio, and a
 * final empty write tells the encoder to finish.
 */
#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace synth {
namespace {

// The encoder's state, released in the reverse order of its set-up whatever happens between.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // True once dsp, block and stream are set up. If the encoder refuses the format, the
    // destructor must clear only info and comment.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would share the libraries' allocations and free them twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The page points into memory that libogg reuses, so its bytes are copied before the next page is
// requested.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> OggFile::encode(const Audio& audio, float quality) {
    Encoder e;
    if (audio.channels < 1 || vorbis_encode_init_vbr(&e.info, audio.channels, audio.rate,
                                                     std::clamp(quality, -0.1f, 1.f)))
        throw std::runtime_error("the Vorbis encoder refuses this format");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "sound-synth");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 1);  // fixed serial: the same recipe gives the same bytes
    e.analysing = true;

    std::vector<std::uint8_t> out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    // The three headers go in this fixed order. The flush below ends their last page early,
    // because Vorbis audio must begin on a fresh page.
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) append(out, page);

    constexpr std::size_t kChunk = 4096;
    const std::size_t frames = audio.frames();
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // For 10000 frames n is 4096, 4096, 1808 and then 0, which marks the end of the input.
        // Empty audio goes straight to that last step.
        const std::size_t n = std::min(kChunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);
        } else {
            // The encoder wants one array per channel, so the interleaved samples are split here.
            // The buffer is requested again for each chunk because the pointers do not stay valid.
            float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
            for (std::size_t f = 0; f < n; ++f)
                for (int c = 0; c < audio.channels; ++c)
                    buffer[c][f] = audio.samples[(done + f) * audio.channels + c];
            vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                // This yields pages only as they fill up, so the last packets may stay behind for
                // the flush after the loop.
                while (ogg_stream_pageout(&e.stream, &page)) {
                    append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // The end of the input stops the loop even if the last page has not come out yet.
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&e.stream, &page)) append(out, page);
    return out;
}

void OggFile::write(const Audio& audio, const std::string& path, float quality) {
    // Encoding comes before opening, so a refused format leaves an existing file untouched.
    const std::vector<std::uint8_t> bytes = encode(audio, quality);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace synth
