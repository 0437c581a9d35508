! Dummy procedures (a CHARACTER function among them): called by CALL and
! in expressions, passed on to another procedure, declared by EXTERNAL, by
! an interface body or by a function reference alone; passed on from a
! dummy declared by an interface body; at an ENTRY whose dummies stand in
! another order.
subroutine apply(f, x)
  external f
  real x
  call f(x)
end subroutine

subroutine first(f, x)
  external f
  real x
  call f(x)
  return
entry scaled(x, f)
  call f(x * 10.0)
end subroutine

subroutine apply_twice(f, x)
  external f
  real x
  call apply(f, x)
  call f(x + 1.0)
end subroutine

real function twice(f, x)
  real, external :: f
  real x
  twice = 2.0 * f(x)
end function

integer function count_up(g, n)
  interface
    integer function g(k)
      integer, intent(in) :: k
    end function
  end interface
  integer n, i
  count_up = 0
  do i = 1, n
    count_up = count_up + g(i)
  end do
end function

integer function sum_cubes(g, n)
  interface
    integer function g(k)
      integer, intent(in) :: k
    end function
  end interface
  integer n
  integer, external :: count_up
  sum_cubes = count_up(g, n) + g(n)
end function

double precision function implicit_dummy(h, x)
  double precision h, x
  implicit_dummy = h(x) + h(2.0d0 * x)
end function

subroutine label(w, k)
  character(len=6), external :: w
  integer k
  print *, w(k), '|'
end subroutine

character(len=6) function word(k)
  integer k
  if (k > 0) then
    word = 'plus'
  else
    word = 'minus'
  end if
end function

subroutine show(x)
  real x
  print *, 'show', x
end subroutine

real function square(x)
  real x
  square = x * x
end function

integer function cube(k)
  integer, intent(in) :: k
  cube = k * k * k
end function

double precision function half(x)
  double precision x
  half = x / 2.0d0
end function

program dummy_procedures
  external show
  real, external :: twice, square
  integer, external :: count_up, cube, sum_cubes
  double precision, external :: implicit_dummy, half
  character(len=6), external :: word
  call apply(show, 1.5)
  call apply_twice(show, 2.5)
  call scaled(0.5, show)
  print *, twice(square, 3.0)
  print *, count_up(cube, 4)
  print *, sum_cubes(cube, 3)
  print *, implicit_dummy(half, 3.0d0)
  call label(word, 3)
  call label(word, -3)
end program
