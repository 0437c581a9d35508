! ALLOCATABLE array function results of a type with allocatable
! components: passed to procedures (copied there) and referenced in a loop
! (each result and what it owns is released).
module bags
  implicit none
  type bag
    integer :: n = 0
    integer, allocatable :: v(:)
  end type bag
contains
  function make_all(k) result(r)
    integer, intent(in) :: k
    type(bag), allocatable :: r(:)
    integer :: i, j
    allocate(r(k))
    do i = 1, k
      r(i)%n = i
      allocate(r(i)%v(i))
      do j = 1, i
        r(i)%v(j) = 100*i + j
      end do
    end do
  end function make_all
  integer function total(b)
    type(bag), intent(in) :: b(:)
    integer :: i, j
    total = 0
    do j = 1, size(b)
      do i = 1, b(j)%n
        total = total + b(j)%v(i)
      end do
    end do
  end function total
  subroutine keep(b, y)
    type(bag), intent(in) :: b(:)
    type(bag), intent(inout) :: y(:)
    integer :: i
    do i = 1, size(b)
      y(i) = b(i)
    end do
  end subroutine keep
end module bags

program allocatable_results_components
  use bags
  implicit none
  type(bag) :: y(3)
  integer :: i, s
  call keep(make_all(3), y)
  print *, y(1)%v(1), y(2)%v(2), y(3)%v(1), y(3)%v(3), size(y(3)%v)
  y(3)%v(1) = -1
  print *, total(y), total(make_all(2)), size(make_all(4))
  s = 0
  do i = 1, 1000
    s = s + total(make_all(2))
  end do
  print *, s
end program allocatable_results_components
