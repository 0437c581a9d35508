! CHARACTER functions declared EXTERNAL and typed by separate statements.
program external_character_functions
  external cx, cy
  character(len=5) cx
  character*3 cy
  character(len=8) :: s
  s = cx(2)
  print '(a,"|")', s
  print '(a,"|")', cx(4) // cy(1)
  print '(i0)', len(cy(2))
  call show(cx)
end program

subroutine show(f)
  character(len=5), external :: f
  print '(a,"|")', f(3)
end subroutine

character(len=5) function cx(k)
  integer k
  cx = repeat('a', k)
end function

character*3 function cy(k)
  integer k
  cy = repeat('b', k)
end function
