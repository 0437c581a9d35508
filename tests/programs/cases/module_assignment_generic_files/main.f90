! Both modules' specifics through the renamed type, and the type under its
! first name in an internal procedure.
program main
  use q2, only: euro => cash, assignment(=), operator(+), report
  use q1, only: operator(.neg.)
  implicit none
  type(euro) :: a, b
  a = 3
  b = 1.25
  call report(a + b)
  call report(a + 7)
  call report(.neg. (b + 1))
  call sub
contains
  subroutine sub
    use q1, only: money
    type(money) :: z
    z = 2
    call report(z + a)
  end subroutine
end program
