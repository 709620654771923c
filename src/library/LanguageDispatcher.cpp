#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace talvo {

namespace {

const char* suffixOf(int language)
{
    switch (language) {
    case LanguageDispatcher::Spanish:
        return "es";
    case LanguageDispatcher::English:
        return "en";
    default:
        return "pt_BR";
    }
}

} // namespace

LanguageDispatcher::~LanguageDispatcher()
{
    for (auto* t : {translator_.get(), qtTranslator_.get()})
        if (t)
            QCoreApplication::removeTranslator(t);
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language != Spanish && language != English)
        language = Portuguese;
    for (auto* t : {translator_.get(), qtTranslator_.get()})
        if (t)
            QCoreApplication::removeTranslator(t);
    translator_.reset();
    qtTranslator_.reset();
    active_ = language;

    // Qt's own texts (standard buttons, context menus) in the same language, when installed.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + QLatin1String(suffixOf(language)),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        qtTranslator_ = std::move(qt);
    }
    // Portuguese needs no translator of ours: the texts in the code are Portuguese.
    auto own = std::make_unique<QTranslator>();
    if (language != Portuguese && own->load(QStringLiteral(":/translations/talvo_") + QLatin1String(suffixOf(language)))) {
        QCoreApplication::installTranslator(own.get());
        translator_ = std::move(own);
    }
    // Installing and removing translators posts the change to every screen;
    // deliver it now, so the screens speak the new language on return.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace talvo
