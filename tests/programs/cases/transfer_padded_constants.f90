! TRANSFER of derived-type constants of types with padding, folded by the
! compiler: the type's storage, padding zero, as the run-time TRANSFER of
! a variable of the type initialised by the same constructor gives; and
! back into such a type from its storage.
program transfer_padded_constants
  type t
    integer :: i
    double precision :: d
  end type
  type u
    character(len=3) :: c
    type(t) :: x(2)
    integer(2) :: s
  end type
  type(t), parameter :: c = t(1, 2d0)
  type(u), parameter :: cu = u('abc', (/ t(3, 0.5d0), t(4, -1d0) /), 7_2)
  type(t) :: v = t(1, 2d0), w
  type(u) :: vu = u('abc', (/ t(3, 0.5d0), t(4, -1d0) /), 7_2)
  integer, parameter :: k(4) = transfer(c, (/ 0 /))
  integer, parameter :: ku(12) = transfer(cu, (/ 0 /))
  integer, parameter :: n = size(transfer(cu, (/ 0_1 /)))
  type(t), parameter :: back = transfer((/ 5, 99, 0, 1074790400 /), c)
  type(u), parameter :: backu = transfer(ku, cu)
  print '(2i4)', n, size(transfer(vu, (/ 0_1 /)))
  print '(4i12)', k
  print '(4i12)', transfer(v, (/ 0 /))
  print '(4i12)', transfer(c, (/ 0 /))
  print '(6i12)', ku
  print '(6i12)', transfer(vu, (/ 0 /))
  print '(i4, f8.3)', back%i, back%d
  print '(a4, i4, f8.3, i4)', backu%c, backu%x(2)%i, backu%x(2)%d, backu%s
  w = transfer(k, w)
  print '(i4, f8.3)', w%i, w%d
end program
