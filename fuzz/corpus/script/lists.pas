{ string lists, with and sets }
type TDay = (Mon, Tue, Wed);
var L: TStringList; d: set of TDay;
function Get(Params: string): Boolean;
begin
  L := TStringList.Create;
  with L do begin CommaText := Params; Values['k'] := 'v'; Sorted := True end;
  d := [Mon, Wed]; Result := (Tue in d) or (L.IndexOfName('k') >= 0);
  L.Free; L.Free;
end;
begin end.
