/*
 * Checks that one SVG template turns into numbered frames. The constructor takes the frame count
 * from the root element, expand() fills the placeholders for one frame, and the static helpers
 * handle file and frame names. Malformed templates have to raise a runtime_error that names the
 * file.
 */
#include "tools/atlas-packer/FrameTemplate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using atlaspack::FrameTemplate;

namespace {

// frames is a long long so that a count too big for an int can be written into the text.
std::string templ(long long frames, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' frames='" +
           std::to_string(frames) + "'>" + body + "</svg>";
}

TEST(FrameTemplateTest, ExpandsPlaceholdersPerFrame) {
    const FrameTemplate frames(templ(5, "{{frame}}|{{t}}|{{lerp 10 20}}|{{pick a b}}"), "x");
    ASSERT_EQ(frames.frameCount(), 5);
    struct Case {
        int frame;
        std::string values;
    };
    // t is frame / (count - 1), so frame 1 of 5 has t = 0.25 and lerp gives 10 + 0.25 * 10 = 12.5.
    // pick goes round its words: frame 2 is back at a.
    const Case cases[] = {
        {0, "0|0|10|a"}, {1, "1|0.25|12.5|b"}, {2, "2|0.5|15|a"}, {4, "4|1|20|a"}};
    for (const Case& c : cases) {
        const std::string out = frames.expand(c.frame);
        EXPECT_NE(out.find(">" + c.values + "<"), std::string::npos) << out;
    }
    // The attribute may be spaced out, double-quoted and on a later line.
    EXPECT_EQ(FrameTemplate("<svg\n  width='1'\n  frames = \"3\">x</svg>", "x").frameCount(), 3);
    // A single frame sits at t = 0 rather than dividing by zero.
    EXPECT_NE(FrameTemplate(templ(1, "{{t}}"), "x").expand(0).find(">0<"), std::string::npos);
}

TEST(FrameTemplateTest, RejectsMalformedTemplatesNamingThem) {
    const std::string bad[] = {
        "<svg width='10' height='10'>{{t}}</svg>",  // no frames attribute
        templ(0, ""),
        templ(99999999999, ""),
        "<svg data-frames='2'>{{t}}</svg>",
        "<svgx frames='2'/><svg>{{t}}</svg>",
        "<svg width='10'><g frames='2'/></svg>",  // the attribute belongs on <svg>
        templ(2, "{{speed}}"),
        templ(2, "{{lerp 1}}"),
        templ(2, "{{t"),
    };
    for (const std::string& text : bad) {
        try {
            const FrameTemplate frames(text, "flame.tmpl.svg");
            // Inside the try as well, so an error may surface either on reading the template or on
            // filling a frame.
            frames.expand(1);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("flame.tmpl.svg"), std::string::npos);
        }
    }
}

TEST(FrameTemplateTest, NamesFramesWithFourDigits) {
    EXPECT_TRUE(FrameTemplate::isTemplatePath("art/bg/clearStar.tmpl.svg"));
    EXPECT_FALSE(FrameTemplate::isTemplatePath("art/bg/clearStar0000.svg"));
    EXPECT_EQ(FrameTemplate::baseName("clearStar.tmpl.svg"), "clearStar");
    EXPECT_EQ(FrameTemplate::frameName("clearStar", 12), "clearStar0012");
}

}  // namespace
