/*
 * Adjusts a node's geometry by the prefix of its layout name, to fit a scene whose size differs
 * from the design canvas. placeByName cuts the name after its first underscore, finds that piece
 * in kRules and runs the rule on a Context. The Context refers to the caller's geometry, so rules
 * change it in place. Most rules build on the shared margins dx and dy or on widen.
 */
#include "ui/layout/AutoPlacement.h"

#include <string_view>

#include "ui/layout/JsonOptions.h"

namespace {

struct Context {
    PlacementGeometry& g;
    const ScreenFit& fit;
    eng::Size design;
    bool isScale9;
    // Half the extra width, one side's margin: a scene 1136 wide with a design of 1024 gives 56.
    float dx() const { return (fit.sceneSize.width - design.width) / 2; }
    float dy() const { return (fit.sceneSize.height - design.height) / 2; }
    // Replaces the node's horizontal scale rather than multiplying it: 1136 / 1024 gives 1.109375.
    // The design width must not be zero.
    void widen() { g.scaleX = fit.sceneSize.width / design.width; }
    // Changes the content width instead of the scale, so that the nine-patch stretches its middle
    // and keeps its caps undistorted.
    void stretchNinePatch() { g.contentSize = eng::Size(fit.sceneSize.width, g.contentSize.height); }
};

using Rule = void (*)(Context&);

struct PrefixRule {
    std::string_view prefix;
    Rule rule;
    bool extendedOnly = false;
};

// With the width kept, the extra room is vertical and the node moves up; otherwise it moves
// sideways by `side`, which is dx with the sign of its corner.
void cornerUpOrSide(Context& c, float side) {
    if (c.fit.keepWidth)
        c.g.position.y += c.dy();
    else
        c.g.position.x += side;
}

void cornerDownOrSide(Context& c, float side) {
    if (c.fit.keepWidth)
        c.g.position.y -= c.dy();
    else
        c.g.position.x += side;
}

// The order of entries does not matter, since a name can equal only one prefix. A rule may leave
// the geometry alone, as "c_" does, or the scale9 rules on a node that is no nine-patch;
// placeByName still reports a match.
constexpr PrefixRule kRules[] = {
    {"cs_", [](Context& c) { c.g.scaleX = c.g.scaleY = c.fit.sceneScale; }},
    {"as_",
     [](Context& c) {
         c.g.scaleX = c.fit.winSize.width / c.design.width;
         c.g.scaleY = c.fit.winSize.height / c.design.height;
     },
     true},
    {"bar_",
     [](Context& c) {
         c.widen();
         // Must follow widen, because the correction works out the growth from the new scaleX.
         applyCentreCorrection(c.g);
     }},
    {"ubar_",
     [](Context& c) {
         c.widen();
         c.g.position.y += c.dy();
     }},
    {"dbar_",
     [](Context& c) {
         c.widen();
         c.g.position.y -= c.dy();
     }},
    {"uxbar_",
     [](Context& c) {
         c.widen();
         applyCentreCorrection(c.g);
         c.g.position.y += c.dy();
     }},
    {"dxbar_",
     [](Context& c) {
         c.widen();
         applyCentreCorrection(c.g);
         c.g.position.y -= c.dy();
     }},
    {"wscale9_",
     [](Context& c) {
         if (c.isScale9) c.stretchNinePatch();
     }},
    {"uscale9_",
     [](Context& c) {
         if (!c.isScale9) return;
         c.stretchNinePatch();
         c.g.position.y += c.dy();
     }},
    {"luscale9_",
     [](Context& c) {
         if (!c.isScale9) return;
         c.stretchNinePatch();
         c.g.position.x -= c.dx();
         c.g.position.y += c.dy();
     }},
    {"lu_", [](Context& c) { cornerUpOrSide(c, -c.dx()); }},
    {"ld_", [](Context& c) { cornerDownOrSide(c, -c.dx()); }},
    {"ru_", [](Context& c) { cornerUpOrSide(c, c.dx()); }},
    {"rd_", [](Context& c) { cornerDownOrSide(c, c.dx()); }},
    {"l_", [](Context& c) { c.g.position.x -= c.dx(); }},
    {"r_", [](Context& c) { c.g.position.x += c.dx(); }},
    {"u_", [](Context& c) { c.g.position.y += c.dy(); }},
    {"d_", [](Context& c) { c.g.position.y -= c.dy(); }},
    {"c_", [](Context&) {}},
};

}  // namespace

eng::Vec2 centringOffset(const ScreenFit& fit, eng::Size design) {
    return eng::Vec2((fit.sceneSize.width - design.width) / 2, (fit.sceneSize.height - design.height) / 2);
}

void applyCentreCorrection(PlacementGeometry& g) {
    // With another anchor the position is left as it is.
    if (g.anchorPoint.x != 0 || g.anchorPoint.y != 0) return;
    double growth = static_cast<double>(g.scaleX) - 1;
    int offset = 0;
    // Width 1024 at scale 1.109375 grows by 112, so the bar moves 56 left. Width and result are
    // both cut to whole numbers: 101 at 1.25 gives 12.625, hence 12. A scale of 1 or less moves
    // nothing.
    if (growth > 0) offset = layout::truncToInt(growth * layout::truncToInt(g.contentSize.width) * 0.5);
    g.position.x -= static_cast<float>(offset);
}

// Every prefix ends at its only '_', so no prefix begins another: a name
// starts with at most one of them, the one equal to its text up to its first '_'.
constexpr bool prefixesEndAtTheirOnlyUnderscore() {
    for (const PrefixRule& rule : kRules)
        if (rule.prefix.find('_') != rule.prefix.size() - 1) return false;
    return true;
}
// Adding a prefix with an inner underscore stops the build here; placeByName could never match it,
// as it cuts at the first one.
static_assert(prefixesEndAtTheirOnlyUnderscore());

bool placeByName(const std::string& name, PlacementGeometry& geometry, const ScreenFit& fit, eng::Size design,
                 bool isScale9, PlacementFlavour flavour) {
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos) return false;
    // The underscore is part of the piece, so "lu_title" is compared as "lu_" and cannot be taken
    // for "l_" or "u_".
    const std::string_view head(name.data(), underscore + 1);
    for (const PrefixRule& rule : kRules) {
        if (rule.prefix != head) continue;
        // For the classic reader such a prefix counts as no match, and the geometry stays
        // untouched.
        if (rule.extendedOnly && flavour != PlacementFlavour::Extended) return false;
        Context context{geometry, fit, design, isScale9};
        rule.rule(context);
        return true;
    }
    return false;
}
