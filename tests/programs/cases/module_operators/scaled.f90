! Only the operators and the assignment the subroutine names.
subroutine scaled(p)
  use vectors, only: vec, operator(==), assignment(=), operator(.dot.)
  type(vec), intent(in) :: p
  type(vec) :: t
  t = 0.5
  write (*, '(2F7.2, F7.2, L2)') t%x, t%y, t .dot. p, t == p
end subroutine
