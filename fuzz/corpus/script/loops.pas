{ loops, case and exceptions }
var i, n: Integer; s: string; a: array[1..3, 0..1] of string;
function Fact(k: Integer): Integer; begin if k <= 1 then Result := 1 else Result := k * Fact(k - 1) end;
begin
  for i := 1 to 3 do begin a[i, 0] := IntToStr(i); n := n + Fact(i) end;
  while n > 0 do begin n := n div 2; if n = 3 then continue end;
  case a[2, 0] of '1': s := 'one'; '2'..'3': s := 'more' else s := '' end;
  try raise Exception.Create(Format('%d %s', [n, s])) except on E: Exception do ShowMessage(E.Message) end;
end.
