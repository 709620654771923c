#pragma once
// The active language of every screen: 1 Portuguese (the texts in the code),
// 2 Spanish, 3 English. Setting it installs that language's translations, and
// every open screen retranslates itself at once.

#include <QObject>
#include <QTranslator>

#include <memory>

namespace talvo {

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LanguageDispatcher(QObject* parent = nullptr) : QObject(parent) {}
    ~LanguageDispatcher() override;

    int activeLanguage() const { return active_; }
    // A number other than 1, 2 or 3 selects Portuguese.
    void setActiveLanguage(int language);

private:
    int active_ = Portuguese;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QTranslator> qtTranslator_;
};

} // namespace talvo
