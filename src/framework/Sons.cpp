#include "Sons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

#include <utility>

namespace talvo {

namespace {

std::function<void()>& beepInstalado()
{
    static std::function<void()> beep;
    return beep;
}

void beep()
{
    if (beepInstalado())
        beepInstalado()();
    else
        QApplication::beep();
}

QString arquivo(const char* variavel, const char* nome)
{
    const QString definido = qEnvironmentVariable(variavel);
    if (!definido.isEmpty())
        return definido;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sons/") + QLatin1String(nome));
}

// One player per file, kept until LiberaSons, so a sound is not cut short
// when the window that asked for it closes. They belong to no window and not
// to the application: whoever loaded this code frees them before it goes.
QHash<QString, QSoundEffect*>& players()
{
    static QHash<QString, QSoundEffect*> lista;
    return lista;
}

QSoundEffect* player(const QString& caminho)
{
    QSoundEffect*& p = players()[caminho];
    if (!p) {
        p = new QSoundEffect;
        p->setSource(QUrl::fromLocalFile(caminho));
    }
    return p;
}

void toca(const QString& caminho)
{
    try {
        if (!QFileInfo(caminho).isFile())
            beep();
        else
            player(caminho)->play();
    } catch (...) {
    }
}

} // namespace

QString ArquivoSomErro()
{
    return arquivo("TALVO_SOM_ERRO", "Erro.wav");
}

QString ArquivoSomOk()
{
    return arquivo("TALVO_SOM_OK", "ok.wav");
}

void SomErro()
{
    toca(ArquivoSomErro());
}

void SomOk()
{
    toca(ArquivoSomOk());
}

QSoundEffect* PlayerDoSom(const QString& arquivo)
{
    return players().value(arquivo);
}

void LiberaSons()
{
    const auto lista = std::exchange(players(), {});
    qDeleteAll(lista);
}

void InstalaBeep(std::function<void()> beep)
{
    beepInstalado() = std::move(beep);
}

} // namespace talvo
