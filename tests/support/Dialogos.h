#pragma once
// Scripted operator for screen tests: records every message and modal dialog
// shown through the interaction interface and answers them in order.

#include "Interacao.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>

#include <deque>
#include <functional>

namespace talvo::test {

class DialogosRoteirizados : public Interacao {
public:
    struct Visto {
        QString objeto;  // the dialog's objectName, "QMessageBox" for message boxes
        QString titulo;
        QString texto;   // a message box's text, the floor's message form's text
    };

    DialogosRoteirizados() { Interacao::instala(this); }
    ~DialogosRoteirizados() override { Interacao::instala(nullptr); }

    // The next dialog gets this answer; dialogs without one are cancelled.
    void responde(std::function<int(QDialog&)> resposta) { respostas_.push_back(std::move(resposta)); }
    // The next message box is answered with this button.
    void respondeBotao(QMessageBox::StandardButton botao)
    {
        responde([botao](QDialog& d) {
            auto& caixa = static_cast<QMessageBox&>(d);
            if (QAbstractButton* b = caixa.button(botao))
                b->click();
            return static_cast<int>(botao);
        });
    }

    void mensagem(const QString& titulo, const QString& texto, Icone) override
    {
        vistos.push_back({QStringLiteral("mensagem"), titulo, texto});
    }
    int exibe(QDialog& dialogo) override
    {
        auto* caixa = qobject_cast<QMessageBox*>(&dialogo);
        vistos.push_back({caixa ? QStringLiteral("QMessageBox") : dialogo.objectName(), dialogo.windowTitle(),
                          caixa ? caixa->text() : textoMensagem(dialogo)});
        if (respostas_.empty())
            return padrao ? padrao(dialogo) : QDialog::Rejected;
        auto resposta = std::move(respostas_.front());
        respostas_.pop_front();
        return resposta(dialogo);
    }

    // The floor's message forms show their text in one of these labels.
    static QString textoMensagem(const QDialog& dialogo)
    {
        for (const char* nome : {"lblPnlMsg", "Panel1", "lblMsg"})
            if (const auto* rotulo = dialogo.findChild<QLabel*>(QLatin1String(nome)); rotulo && !rotulo->text().isEmpty())
                return rotulo->text();
        return {};
    }

    std::vector<Visto> vistos;
    // Answers the dialogs that have no answer of their own; unset, they are cancelled.
    std::function<int(QDialog&)> padrao;

private:
    std::deque<std::function<int(QDialog&)>> respostas_;
};

} // namespace talvo::test
