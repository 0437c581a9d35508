! TRANSFER of derived-type named constants: folded in PARAMETERs (their
! type's storage) and read from their static copy at run time.
program transfer_derived_constants
  implicit none
  type pr
    integer :: i
    real :: r
  end type
  type nest
    type(pr) :: a(2)
    integer(2) :: s(2)
  end type
  type(pr), parameter :: p = pr(7, 2.5), q(2) = (/ pr(1, 1.0), pr(2, 2.0) /)
  type(nest), parameter :: nn = nest((/ pr(3, 0.5), pr(4, 0.25) /), (/ 5_2, 6_2 /))
  integer, parameter :: n1 = size(transfer(p, (/ 0 /)))
  integer, parameter :: n2 = size(transfer(q, (/ 0_1 /)))
  integer, parameter :: n3 = size(transfer(nn, (/ 0 /)))
  integer, parameter :: iv(2) = transfer(p, (/ 0 /))
  integer, parameter :: iq(4) = transfer(q, (/ 0 /))
  integer, parameter :: in(5) = transfer(nn, (/ 0 /))
  type(pr) :: x, y(2)
  integer :: k(5)
  print '(3i4)', n1, n2, n3
  print '(2i12)', iv
  print '(4i12)', iq
  print '(5i12)', in
  k(1:2) = transfer(p, k(1:2))
  print '(2i12)', k(1:2)
  x = transfer(iv, p)
  print '(i4, f6.2)', x
  x = transfer((/ 9, 1077936128 /), p)
  print '(i4, f6.2)', x
  y = transfer(iq, q)
  print '(2(i4, f6.2))', y
  y = transfer(transfer(q, (/ 0 /)), y)
  print '(2(i4, f6.2))', y
  k = transfer(nn, k)
  print '(5i12)', k
end program
