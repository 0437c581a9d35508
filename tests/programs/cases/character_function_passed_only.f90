! A CHARACTER external function that the caller only passes (never
! references itself) still passes its result length, so the lengths of
! the CHARACTER arguments after it arrive in their places.
program character_function_passed_only
  implicit none
  character(len=8), external :: pick
  character(len=6), external :: quote
  character(len=20) :: res
  character(len=3) :: x
  x = 'xyz'
  res = apply(pick, x, 'tail')
  write(*,'(A,"|")') res
  call show(quote, 'de', 'f')
  call show_any(pick, 'ghi')
  call show_any(quote, 'jk')
contains
  function apply(f, arg, more) result(r)
    character(len=8), external :: f
    character(len=*), intent(in) :: arg, more
    character(len=20) :: r
    r = f(arg) // f(more(2:))
  end function
  subroutine show(f, a, b)
    character(len=6), external :: f
    character(len=*), intent(in) :: a, b
    write(*,'(A,"|",2I2)') f(a // b), len(a), len(b)
  end subroutine
end program character_function_passed_only

subroutine show_any(f, s)
  character(len=*), external :: f
  character(len=*), intent(in) :: s
  write(*,'(A,"|",I2,I2)') f(s), len(f(s)), len(s)
end subroutine

function pick(s)
  character(len=8) :: pick
  character(len=*), intent(in) :: s
  pick = '<' // s // '>'
end function

function quote(s)
  character(len=6) :: quote
  character(len=*), intent(in) :: s
  quote = '"' // s // '"'
end function
