! poly reaches seg and vec through its components; the renames must still
! name them in this module for its users.
module m_top
  use m_poly, only: poly, segment => seg, v2 => vec, show, measure => length, operator(.dot.), &
       assignment(=), operator(+), sz => sizes, cnt => counter, whoami, total
  ! A second name of vec.
  use m_base, only: pt => vec
  implicit none
contains
  subroutine whoami2()
    print '(a)', 'm_top whoami'
  end subroutine
end module m_top
module m_other
  implicit none
contains
  subroutine whoami()
    print '(a)', 'm_other whoami'
  end subroutine
end module m_other
