! Whole-array assignment from array function results: an ALLOCATABLE
! INTEGER result, and results of a type with an allocatable component into
! a fixed array, an allocatable array (again and again, the old components
! released), itself, and an explicit-shape dummy; each copy owns its
! components.
module boxes
  implicit none
  type box
    integer, allocatable :: v(:)
    integer :: k
  end type box
contains
  function make_all(n) result(r)
    integer, intent(in) :: n
    integer, allocatable :: r(:)
    integer :: i
    allocate(r(n))
    do i = 1, n
      r(i) = 10 * i
    end do
  end function make_all
  function make_boxes(n) result(r)
    integer, intent(in) :: n
    type(box), allocatable :: r(:)
    integer :: i
    allocate(r(n))
    do i = 1, n
      allocate(r(i)%v(i))
      r(i)%v = i
      r(i)%k = -i
    end do
  end function make_boxes
  subroutine fill(d, n)
    integer, intent(in) :: n
    type(box), intent(inout) :: d(n)
    d = make_boxes(n)
  end subroutine fill
end module boxes

program owning_array_assignment
  use boxes
  implicit none
  integer :: y(3), i, round
  type(box) :: z(2), w(3)
  type(box), allocatable :: za(:)
  y = make_all(3)
  print *, y
  z = make_boxes(2)
  do i = 1, 2
    print *, z(i)%k, size(z(i)%v), z(i)%v
  end do
  allocate(za(2))
  do round = 1, 3
    za = make_boxes(2)
  end do
  za = za
  print *, za(2)%k, za(2)%v
  call fill(w, 3)
  w(1)%v(1) = 9
  print *, (w(i)%k, size(w(i)%v), i = 1, 3), w(1)%v
  z(1)%v(1) = 7
  za = z
  z(1)%v(1) = 8
  print *, za(1)%v, z(1)%v, za(2)%v
end program owning_array_assignment
