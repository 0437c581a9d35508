! Array components of structures whose own initial values vary by element
! over their type's default values: every element keeps its own value.
module ranges
  implicit none
  type range
    integer :: lo = 1, hi = 10
  end type range
  type(range), parameter :: few(2) = (/ range(1, 2), range(3, 4) /)
  type axis
    character(len=4) :: name = 'xx'
    type(range) :: rs(2) = few
  end type axis
  type top
    type(axis) :: ax(2) = (/ axis('p', (/ range(5, 6), range(7, 8) /)), axis('q', few) /)
    type(range) :: plain(3)
  end type top
  type(axis), save :: kept(3)
end module ranges

program default_init_array_components
  use ranges
  implicit none
  type(axis) :: one, many(2)
  type(top) :: t, ts(2)
  integer :: i
  print '(a,4i4)', one
  print '(2(a,4i4,1x))', many
  print '(3(a,4i4,1x))', kept
  print '(2(a,4i4,1x),6i4)', t
  do i = 1, 2
    print '(2(a,4i4,1x),6i4)', ts(i)
  end do
end program default_init_array_components
