#include "gui/skin/screen_fit.h"

#include <gtest/gtest.h>

namespace nb::ui {
namespace {

TEST(ScreenFit, TheScaleComesDownInEighthsUntilTheFormFits) {
    struct Case {
        qreal scale;
        QSize available, form;
        qreal expected;
    } cases[] = {
        {2, {1280, 772}, {420, 560}, 1.375},   // 772 / 560 = 1.378
        {2, {1280, 772}, {400, 612}, 1.25},    // the night skin's taller form
        {2, {1920, 1052}, {420, 560}, 1.875},
        {2, {2560, 1412}, {420, 560}, 2},      // fits as it is
        {1, {1280, 772}, {420, 560}, 1},
        {1.5, {600, 2000}, {420, 560}, 1.375}, // the width is short
        {1, {640, 452}, {420, 560}, 0.75},     // a small screen at 1x
        {1, {200, 100}, {420, 560}, 0.5},      // never smaller than half
        {2, {1280, 772}, {0, 0}, 2},           // no form: nothing to fit
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FittingScale(c.scale, c.available, c.form), c.expected)
            << c.scale << " " << c.available.width() << "x" << c.available.height() << " " << c.form.width() << "x"
            << c.form.height();
}

} // namespace
} // namespace nb::ui
