! A DATA subscript of a component outside the component's bounds.
program p
  type t
    integer :: k
    integer :: v(3)
  end type
  type(t) :: x
  data x%k /1/, x%v(4) /1/
  print '(4i3)', x%k, x%v
end program
