! Functions whose array results take their extents from SIZE, LBOUND and
! UBOUND of array components (ALLOCATABLE, POINTER and explicit-shape
! ones) and LEN_TRIM of CHARACTER components of derived-type dummies.
module series
  implicit none
  type series_t
    integer :: n = 0
    real, allocatable :: v(:)
    integer :: grid(0:3, 2) = 0
    character(len=8) :: name = 'series'
  end type
  type holder
    type(series_t) :: s
    integer, pointer :: marks(:) => null()
  end type
contains
  function scaled(s, f) result(r)
    type(series_t), intent(in) :: s
    real, intent(in) :: f
    real :: r(size(s%v))
    r = f * s%v
  end function
  function column(s, j) result(r)
    type(series_t), intent(in) :: s
    integer, intent(in) :: j
    integer :: r(ubound(s%grid, 1) - lbound(s%grid, 1) + 1)
    r = s%grid(:, j)
  end function
  function table(h) result(r)
    type(holder), intent(in) :: h
    integer :: r(size(h%s%grid, 2), size(h%marks) + 1)
    integer :: i
    r(:, 1) = -1
    do i = 1, size(h%marks)
      r(:, i + 1) = h%marks(i)
    end do
  end function
  function letters(s) result(c)
    type(series_t), intent(in) :: s
    character :: c(len_trim(s%name))
    integer :: i
    do i = 1, size(c)
      c(i) = s%name(i:i)
    end do
  end function
end module series
