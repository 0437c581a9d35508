! REAL(16) function results are kept in the function and copied to the
! caller's area on return: each assignment to the result stands, and
! the function's constants keep their values from call to call.
function twice_assigned() result(x)
  real(16) :: x
  x = 1.0_16
  x = 2.0_16
end function

function plus_one(a) result(x)
  real(16) :: x, a
  x = a
  x = x + 1.0_16
end function

function ninth() result(x)
  real(16) :: x
  x = 1.0_16
  x = x / 3.0_16
  x = x * x
end function

real(16) function halve(a)
  real(16) :: a
  halve = a
  halve = halve * 0.5_16
end function

program real16_function_results
  implicit none
  real(16) :: twice_assigned, plus_one, ninth, halve
  integer :: i
  write (*, '(3f8.3)') twice_assigned(), plus_one(5.0_16), plus_one(-1.0_16)
  write (*, '(es40.32e3)') ninth()
  do i = 1, 3
    write (*, '(2f10.4)') twice_assigned(), halve(real(i, 16))
  end do
end program
