! Module functions whose CHARACTER result length is LEN of an array
! dummy (assumed-shape and explicit-shape), used through USE: the caller
! takes the length from its actual array.
module joins
  implicit none
contains
  function first_of(a) result(r)
    character(len=*), intent(in) :: a(:)
    character(len=len(a)) :: r
    r = a(1)
  end function first_of
  function joined(a) result(r)
    character(len=*), intent(in) :: a(:)
    character(len=2*len(a)+1) :: r
    r = a(1) // '-' // a(size(a))
  end function joined
  function last_of(n, a) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: a(n)
    character(len=len(a)+2) :: r
    r = '<' // a(n) // '>'
  end function last_of
end module joins

program module_array_length_results
  use joins
  implicit none
  character(len=3) :: w(4)
  character(len=5) :: v(2)
  w = (/ 'one', 'two', 'six', 'ten' /)
  v(1) = 'beta'
  v(2) = 'delta'
  print '(a,a,a,i0)', '[', first_of(w), '] ', len(first_of(w))
  print '(a,a,a,i0)', '[', joined(w), '] ', len(joined(v))
  print '(a,a,a)', '[', joined(v), ']'
  print '(a,a,a,i0)', '[', last_of(4, w), '] ', len(last_of(2, v))
  print '(a,a,a)', '[', first_of(v) // joined(w), ']'
end program module_array_length_results
