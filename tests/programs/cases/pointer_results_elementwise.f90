! POINTER and ALLOCATABLE array results in I/O lists and elementwise
! expressions: read through the descriptor the callee filled, an
! allocatable result released after its statement.
program pointer_results_elementwise
  implicit none
  integer :: v(3), k
  real :: w(4)
  integer, pointer :: keep(:)
  print *, mk(3)
  print *, al(4)
  print *, al(2), mk(2), 7
  v = mk(3)
  print *, v
  v = mk(3) + 1
  print *, v
  v = 2 * mk(3) - mk(3) / 10
  print *, v
  w = al(4) * 2.0
  print *, w
  v(2:3) = v(2:3) + mk(2)
  print *, v
  do k = 1, 3
    w = w + al(4)
  end do
  print *, w
  keep => mk(4)
  print *, keep(4), size(keep)
  deallocate (keep)
contains
  function mk(n) result(r)
    integer, intent(in) :: n
    integer, pointer :: r(:)
    integer :: i
    allocate(r(n))
    r = (/ (i * 10, i = 1, n) /)
  end function mk
  function al(n) result(r)
    integer, intent(in) :: n
    real, allocatable :: r(:)
    integer :: i
    allocate(r(n))
    do i = 1, n
      r(i) = i * 0.5
    end do
  end function al
end program pointer_results_elementwise
