! A call of a procedure that reaches module procedures calling each other
! several times each: choosing calls to expand walks each callee once,
! not once per path of calls.
module mutual_calls
  implicit none
  integer :: visits = 0
contains
  subroutine top(n)
    integer, intent(in) :: n
    call a(n)
    call b(n)
  end subroutine
  subroutine a(n)
    integer, intent(in) :: n
    visits = visits + 1
    if (n > 0) then
      call b(n - 1); call b(n - 2); call b(n - 3); call b(n - 4)
    end if
  end subroutine
  subroutine b(n)
    integer, intent(in) :: n
    visits = visits + 10
    if (n > 0) then
      call a(n - 1); call a(n - 2); call a(n - 3); call a(n - 4)
    end if
  end subroutine
end module
program inline_mutual_module_calls
  use mutual_calls
  ! Neither calls the other at run time.
  call top(0)
  print '(i0)', visits
end program
