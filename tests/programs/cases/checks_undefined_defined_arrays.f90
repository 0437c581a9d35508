! Undefined-value checks (-Hu) that must report nothing: arrays and
! sections defined by READ, by a call, by DATA, by host and module
! procedures, element by element in loops, partly defined where the
! statement reads only the defined elements (strides, masks, a FORALL
! mask, inquiries, pointer assignment, zero-size sections), and an
! ALLOCATABLE array defined after its ALLOCATE.
module clean_store
  implicit none
  integer :: m(3)
contains
  subroutine set_m
    m = (/ 7, 8, 9 /)
  end subroutine set_m
end module clean_store

program checks_undefined_defined_arrays
  use clean_store
  implicit none
  integer :: r(3), q(4), p(4), w(5), d(3), i, k
  integer, target :: u(4)
  integer, pointer :: pu(:)
  real :: h(2,3), g(2,3)
  logical :: mask(4)
  character(len=4) :: cs(2)
  integer :: saved(2) = (/ 11, 12 /)
  integer, allocatable :: al(:)
  read *, r
  print *, r
  read *, q(1:2), k
  print *, q(1:2), k
  call fill(p)
  print *, p
  call fill(w(2:5))
  print *, w(2:5)
  call set_m
  print *, m + 1
  call host
  print *, d
  do i = 1, 4
    u(i) = i * i
  end do
  print *, u
  q(1) = 1
  q(3) = 3
  print *, q(1:4:2)
  h(:,2) = 2.5
  g(:,1) = h(:,2)
  print *, g(:,1)
  mask = (/ .true., .false., .true., .false. /)
  p = 0
  where (mask) p = q
  print *, p
  forall (i = 1:4, mask(i)) p(i) = q(i) + 1
  print *, p
  print *, size(w), shape(h), lbound(q), ubound(q(2:3))
  pu => u(2:3)
  print *, pu
  print *, w(3:2), size(q(4:3))
  cs(1)(1:2) = 'ab'
  cs(2)(1:2) = 'cd'
  print *, cs(:)(1:2)
  print *, saved
  allocate (al(3))
  al(1:2) = 4
  al(3) = 5
  print *, al, al(2:3)
  deallocate (al)
contains
  subroutine host
    d = (/ 4, 5, 6 /)
  end subroutine host
end program checks_undefined_defined_arrays

subroutine fill(x)
  implicit none
  integer, intent(out) :: x(4)
  x = (/ 1, 2, 3, 4 /)
end subroutine fill
