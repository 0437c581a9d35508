! The code of NINT of REAL(4) and REAL(8): the truncation and the exact
! fraction against a half in XMM registers, no control word or x87 store
! of an integer (the run-time routine is called only at the bounds).
subroutine round2(a, b, i, j)
  real(4) :: a
  real(8) :: b
  integer :: i, j
  i = nint(a * 2.0)
  j = nint(b * 2.0d0)
end subroutine round2
