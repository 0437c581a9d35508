! Under automatic locals: internal procedures passed as actual arguments,
! a subroutine, a typed function and one through an interface body, read
! their host's locals; direct calls keep working beside them.
program p
  real, external :: area
  call outer(5)
  print *, 'area', area(2.0)
end program

subroutine outer(n)
  integer n, base
  base = n * 7
  call each(add, 3)
  call direct()
contains
  subroutine add(i)
    integer i
    print *, 'add', base + i
  end subroutine
  subroutine direct()
    print *, 'direct', base
    call each(add, 1)
  end subroutine
end subroutine

subroutine each(s, m)
  external s
  integer m, i
  do i = 1, m
    call s(i)
  end do
end subroutine

real function area(side)
  real side, scale
  interface
    real function sum3(g)
      interface
        real function g(x)
          real x
        end function
      end interface
    end function
  end interface
  scale = side * side
  area = sum3(sq)
contains
  real function sq(x)
    real x
    sq = scale * x
  end function
end function

real function sum3(g)
  interface
    real function g(x)
      real x
    end function
  end interface
  sum3 = g(1.0) + g(2.0) + g(3.0)
end function
