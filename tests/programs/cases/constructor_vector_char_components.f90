! A constructor item that is a vector-subscripted CHARACTER component is
! refused until it is built (its values came out blank before).
program ctor_vector_char_components
  type t
    character(len=3) :: c(4)
  end type
  type(t) :: s
  character(len=3) :: r(2)
  integer :: iv(2)
  s%c = (/ 'abc', 'def', 'ghi', 'klm' /)
  iv = (/ 4, 1 /)
  r = (/ s%c(iv) /)
  print '(2a4)', r
end program
