! Recursive internal functions: a self call stays a call unless recursive
! expansion is asked for; the results are the same either way.
program inline_recursive_calls
  print '(3i8)', fact(6), fib(10), chain(5)
contains
  recursive integer function fact(n) result(f)
    integer, intent(in) :: n
    if (n <= 1) then
      f = 1
    else
      f = n * fact(n - 1)
    end if
  end function
  recursive integer function fib(n) result(f)
    integer, intent(in) :: n
    integer :: a
    if (n < 2) then
      f = n
    else
      a = fib(n - 1)
      f = a + fib(n - 2)
    end if
  end function
  recursive integer function chain(n) result(f)
    integer, intent(in) :: n
    if (n <= 0) then
      f = 0
    else
      f = n + back(n - 1)
    end if
  end function
  recursive integer function back(n) result(f)
    integer, intent(in) :: n
    f = 10 * chain(n)
  end function
end program
