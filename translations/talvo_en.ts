<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>talvo::TF_PesagemDesossa</name>
    <message>
        <location filename="../src/production/U_PesagemDesossa.cpp" line="27"/>
        <source>Entrada Produção</source>
        <translation>Production Entry</translation>
    </message>
</context>
</TS>
