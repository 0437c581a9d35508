! EXTERNAL in a contained procedure makes the name an external procedure
! there, hiding the host's internal procedure of that name.
subroutine hello(k)
  integer k
  print '(a,i3)', 'external hello', k
end subroutine

real function twice(x)
  real x
  twice = 2 * x
end function

program external_hides_host_procedure
  implicit none
  call outer()
  call hello(3)
  print '(f6.1)', twice(4.0)
contains
  subroutine hello(k)
    integer k
    print '(a,i3)', 'internal hello', k
  end subroutine
  real function twice(x)
    real x
    twice = -2 * x
  end function
  subroutine outer()
    external hello
    real, external :: twice
    call hello(1)
    print '(f6.1)', twice(3.0)
  end subroutine
end program
