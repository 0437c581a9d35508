! A host's dummy procedure and dummy data reached from its internal
! procedures, one and two levels down.
subroutine apply(fcn, x)
  external fcn
  integer x
  call bar
  print *, "after bar", x
contains
  subroutine bar
    x = x + 1
    call fcn(x)
    call deeper
  end subroutine
  subroutine deeper
    x = x * 10
    call fcn(x)
  end subroutine
end subroutine

integer function twice(g, v)
  integer, external :: g
  integer v
  twice = inner()
contains
  integer function inner()
    inner = g(g(v))
  end function
end function

subroutine hello(k)
  integer k
  print *, "hello", k
end subroutine

integer function plus3(k)
  integer k
  plus3 = k + 3
end function

program p
  external hello
  integer, external :: plus3, twice
  integer :: n = 41
  call apply(hello, n)
  print *, n, twice(plus3, 1)
end program
