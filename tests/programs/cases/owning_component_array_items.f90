! Structure constructors inside array constructors of array assignments
! whose component of a type with allocatable components takes a variable's
! value: each element's component is a deep copy of its own (the sources
! changed or deallocated afterwards leave it alone), in an implied DO run
! again and again, in a list of constructors, and elementwise.
module owning_item_types
  type bag
    integer, allocatable :: v(:)
  end type
  type wrap
    type(bag) :: b
    integer :: k
  end type
end module
program owning_component_array_items
  use owning_item_types
  type(bag) :: a(3), one
  type(wrap) :: w(3), z(2)
  integer :: i, r
  allocate(one%v(2))
  one%v = (/ 7, 8 /)
  do i = 1, 3
    allocate(a(i)%v(i))
    a(i)%v = 10 * i
  end do
  do r = 1, 3
    w = (/ (wrap(a(i), i + r), i = 1, 3) /)
  end do
  do i = 1, 3
    a(i)%v = -1
  end do
  deallocate(a(2)%v)
  print '(6I4)', w(1)%b%v, w(2)%b%v, w(3)%b%v
  print '(3I4)', w%k
  w(1:2) = (/ wrap(one, 5), wrap(a(3), 6) /)
  one%v = 0
  print '(5I4)', w(1)%b%v, w(2)%b%v, w(1)%k
  z = (/ wrap(one, 1), w(3) /)
  print '(6I4)', z(1)%b%v, z(2)%b%v, z(2)%k
  do i = 1, 2
    z(i) = wrap(w(i)%b, i)
  end do
  print '(5I4)', z(1)%b%v, z(2)%b%v
end program
