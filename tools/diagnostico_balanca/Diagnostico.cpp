/*
 * Turns one scale frame into a text line of weight and stability, using the peripheral
 * configuration given at construction. Routine type "G" parses through the configured scale
 * object; any other type uses the fixed-position reader, which also receives the last accepted
 * weight.
 */
#include "Diagnostico.h"

namespace talvo {

DiagnosticoBalanca::DiagnosticoBalanca(const TParametrizacaoPeriferico& configuracao) : configuracao_(configuracao)
{
    ConfiguraObjBalanca(balanca_, configuracao_);
    // The fixed-position path in le reads only fixa_, so every layout field it needs is copied
    // here once.
    fixa_.Balanca = configuracao_.Balanca;
    fixa_.InicioString = configuracao_.CaracterInicio;
    fixa_.FimString = configuracao_.CaracterFim;
    fixa_.PosicoesEstab = configuracao_.PosicoesInicioEstab;
    fixa_.PosicoesPeso = configuracao_.PosicoesInicioPeso;
    fixa_.TamanhoString = configuracao_.TamanhoString;
    fixa_.CaracterEstab = configuracao_.CaracterEstab;
    fixa_.NumeroDecimais = configuracao_.NumeroDecimais;
}

QString DiagnosticoBalanca::le(const QString& frame)
{
    AjustaSeparadores();
    const auto linha = [](double peso, bool estavel) {
        return QString::number(peso, 'f', 3) + (estavel ? QStringLiteral(" estável") : QStringLiteral(" instável"));
    };
    if (configuracao_.TipoRotinaBalanca == QLatin1String("G")) {
        balanca_.processarString(frame);
        // Example: a parsed 12.5 stable reads "12.500 estável"; unparsed frames give "ignorado".
        return balanca_.StringProcessada() ? linha(balanca_.Peso(), balanca_.PesoEstavel()) : QStringLiteral("ignorado");
    }
    const TLeituraBalancaFixa leitura = LeStringBalancaFixa(frame, pesoFixo_, fixa_);
    if (!leitura.Considerada || !leitura.PesoValido)
        return QStringLiteral("ignorado");
    // Updated only for considered, valid frames, so ignored frames keep the previous weight.
    pesoFixo_ = leitura.Peso;
    return linha(leitura.Peso, leitura.PesoEstavel);
}

} // namespace talvo
