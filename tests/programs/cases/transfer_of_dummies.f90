! TRANSFER of scalar dummy arguments: the bits of the actual, not of a
! frame slot.
subroutine show(y, r, n)
  real(8) :: y
  real(4) :: r
  integer :: n
  integer(8) :: k
  integer(4) :: j
  real(4) :: s
  k = transfer(y, k)
  j = transfer(r, j)
  s = transfer(n, s)
  print *, k, j, s
end subroutine

program transfer_of_dummies
  real(8) :: z
  real(4) :: q
  integer :: m
  z = 1.5d0
  q = -2.25
  m = 1069547520
  call show(z, q, m)
  call show(-z, 0.5, 1078530011)
end program
