#pragma once
// The device end of a simulated serial line: a pseudo-terminal in raw mode
// whose slave a program opens as its port, optionally reached through a
// symbolic link (/tmp/balanca0) that is removed again on destruction.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace talvo {

class PseudoTerminal : public QObject {
    Q_OBJECT
public:
    explicit PseudoTerminal(QObject* parent = nullptr);
    ~PseudoTerminal() override;

    // Creates the pseudo-terminal and, when link is not empty, the link to its
    // slave (replacing a stale symbolic link). False with the reason in *erro.
    bool abre(const QString& link, QString* erro);
    QString caminhoEscravo() const { return escravo_; }

    // Whether a program holds the slave open. Nothing is written while none
    // does, so a program that opens the port later finds no stale data.
    bool conectado() const { return conectado_; }
    // False when nobody listens or the line is full.
    bool escreve(const QByteArray& dados);
    // Waits, at most msMaximo, until the program has read what was written.
    void aguardaLeitura(int msMaximo);

signals:
    void recebido(const QByteArray& dados);
    void conexaoMudou(bool conectado);

private:
    void verificaConexao();
    void le();

    int mestre_ = -1;
    QString escravo_;
    QString link_;
    bool conectado_ = false;
    QSocketNotifier* leitura_ = nullptr;
    QTimer vigia_;
};

} // namespace talvo
