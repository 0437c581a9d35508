! An old-style value list of a component with more or fewer values than
! the component has elements is refused; one value serves every element.
program p
  type t
    integer v(3) /1, 2/
    integer w(2) /1, 2, 3/
    integer k(4) /5/
  end type
  type(t) :: x
  print '(9i3)', x%v, x%w, x%k
end program
