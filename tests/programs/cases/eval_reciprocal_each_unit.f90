! Under EVAL a division by an inexact constant becomes a multiplication by
! its reciprocal: each unit's message is reported at its own statement,
! including when that statement is the first of its block.
program eval_reciprocal_each_unit
  implicit none
  real(8) :: third, tenth
  write (*, '(2f10.4)') third(2.0d0), tenth(5.0d0)
end program eval_reciprocal_each_unit
real(8) function third(v)
  real(8) :: v
  third = v / 3.0d0
end function third
real(8) function tenth(v)
  real(8) :: v
  tenth = v / 10.0d0
end function tenth
