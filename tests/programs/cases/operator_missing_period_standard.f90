! Under the standard check, a period before an operator word no period
! closes gets only 1430; a period that selects a component gets 3105.
program p
  type t
    integer :: eq
  end type
  type(t) :: v
  integer :: i
  i = 1
  v%eq = 1
  if (i .eq 1) print *, 'one'
  if (v.eq == 1) print *, 'two'
end program
