! The END statements of constructs and units, with and without blanks and
! names, end what they name; under the free-form blank checks only the
! name glued to SUBROUTINE gets 3137.
program construct_end_forms
  implicit none
  integer :: i, s
  s = 0
  do i = 1, 4
    select case (i)
    case (1)
      s = s + 1
    case (2:3)
      s = s + 10
    case default
      s = s + 100
    endselect
    if (i == 4) then
      s = s + 1000
    endif
  enddo
  named: do i = 1, 2
    s = s + 1
  end do named
  call add(s)
  call glued(s)
  print *, s, twice(s)
contains
  subroutine add(n)
    integer, intent(inout) :: n
    n = n + 5
  endsubroutine add
  integer function twice(n)
    integer, intent(in) :: n
    twice = 2 * n
  end function twice
end program construct_end_forms

subroutine glued(n)
  integer, intent(inout) :: n
  n = n + 1
end subroutineglued
