! Argument checks (-Ha) of references to CHARACTER and array-valued
! functions: the actual list is recorded before the call, so a wrong type
! or number of arguments is reported at the function's entry, and a
! reference that agrees is silent.
program checks_function_arguments
  implicit none
  interface
    function doubled(n)
      integer :: n
      integer :: doubled(3)
    end function doubled
  end interface
  character(len=4), external :: label
  integer :: v(3)
  print *, label(2), label(3)
  print *, label(2.0)
  v = doubled(4)
  print *, v
  print *, 'done'
end program checks_function_arguments

function label(k)
  implicit none
  integer :: k
  character(len=4) :: label
  label = 'ab'
  if (k == 3) label = 'abc'
end function label

function doubled(n)
  implicit none
  integer :: n
  integer :: doubled(3)
  doubled = (/ n, 2 * n, 3 * n /)
end function doubled
