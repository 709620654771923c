// The main of the test programs that show widgets: real widgets on Qt's offscreen platform need the application first.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    // What the screens keep for the user (PORT.INI) goes to a folder of this run.
    const QTemporaryDir dadosDoUsuario;
    qputenv("XDG_DATA_HOME", dadosDoUsuario.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
