! Array results of derived types, bounds from the dummies, reached through
! the module information file.
module result_boxes_files
  implicit none
  type box
    integer, allocatable :: v(:)
    integer :: k = 7
  end type box
contains
  function make(n) result(r)
    integer, intent(in) :: n
    type(box) :: r(n)
    integer :: i
    do i = 1, n
      allocate(r(i)%v(i))
      r(i)%v = i * 10
      r(i)%k = -i
    end do
  end function make
  function grid(n, m) result(r)
    integer, intent(in) :: n, m
    type(box) :: r(n, m)
    r(n, m)%k = n * m
  end function grid
  subroutine show(b)
    type(box), intent(in) :: b(:)
    integer :: i
    do i = 1, size(b)
      print *, 'show', i, b(i)%k, b(i)%v
    end do
  end subroutine show
end module result_boxes_files
