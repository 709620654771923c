-- Data every plant database starts with.

-- Operator texts for the database's own error texts (see talvo.mensagem_erro).
INSERT INTO talvo.mensagem_erro (id_mensagem_erro, ordem, padrao, mensagem) VALUES
 (1, 10, 'duplicate key value violates unique constraint "([^"]+)"',
         'Registro já cadastrado! (restrição \1)'),
 (2, 20, 'update or delete on table "[^"]+" violates foreign key constraint "([^"]+)"',
         'O registro não pode ser excluído: existem registros que dependem dele! (restrição \1)'),
 (3, 30, 'violates foreign key constraint "([^"]+)"',
         'Registro relacionado não encontrado! (restrição \1)'),
 (4, 40, 'null value in column "([^"]+)"',
         'Campo obrigatório não informado: \1'),
 (5, 50, 'value too long for type character varying\((\d+)\)',
         'Valor maior que o permitido para o campo (\1 caracteres)!'),
 (6, 60, 'violates check constraint "([^"]+)"',
         'Valor não permitido! (restrição \1)'),
 (7, 70, '(deadlock detected|could not serialize access)',
         'O registro foi alterado por outro usuário ao mesmo tempo. Tente novamente!'),
 (8, 80, '(lock timeout|could not obtain lock)',
         'O registro está bloqueado por outro usuário. Tente novamente!'),
 (9, 90, '(server closed the connection|no connection to the server|connection to server .* failed)',
         'Sem conexão com o banco de dados! Verifique a rede e tente novamente.');

INSERT INTO talvo.config_talvo (codigo_empresa_padrao) VALUES (1);
