#pragma once
// Tests that install the English texts take them away again, so that the
// next test in the same process starts with the Chinese ones.
#include "core/platform/translate.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace nb::test {

class EnglishInstalled : public ::testing::Test {
protected:
    void TearDown() override {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        SetTextLookup(nullptr);
    }
};

} // namespace nb::test
