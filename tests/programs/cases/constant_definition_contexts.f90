! Enumerators and named constants where a statement would define them (an
! assignment, a DO, FORALL or implied-DO index, a READ item, IOSTAT=, STAT=,
! an INQUIRE specifier, a DATA object) get 1503 alike; SAVE of either is
! refused as for a named constant.
subroutine constant_definition_contexts
  implicit none
  enum colour
    enumerator :: red = 1, green
  end enum
  integer, parameter :: n = 3
  integer :: q, a(2)
  integer, pointer :: p
  data red /5/
  data (a(n), n = 1, 2) /2*0/
  save green
  save n
  red = 4
  do green = 1, 2
  end do
  read *, red, (q, green = 1, 2)
  read (*, *, iostat=n) q
  read (*, *, iostat=red) q
  allocate (p, stat=n)
  deallocate (p, stat=green)
  inquire (10, number=red)
  forall (n = 1:2) a(n) = 0
  forall (red = 1:2) a(red) = 0
end subroutine
