! Uses relay_sizes only, then hidden_sizes and base_counts directly: the
! variables the bounds and lengths read are one copy, and their names stay
! unknown here (np and nb below are this program's own variables).
program main
  use relay_sizes
  real :: y(2)
  np = 100
  nb = 50
  print '(i0,1x,3f5.1)', size(pf(1.0)), pf(2.0)
  print '(3a,i0)', '[', pc(), '] ', len(pc())
  call pt('abcdefg')
  print '(i0,1x,2i4)', size(bf()), bf()
  print '(3a,i0)', '[', bc('xy'), '] ', len(bc('xy'))
  print '(i0,1x,6f4.1)', size(rf(1.5)), rf(1.5)
  print '(3a,i0)', '[', rc(), '] ', len(rc())
  call setp(2, 6)
  call rset(1)
  y = pf(4.0)
  print '(i0,1x,2f5.1)', size(pf(0.0)), y
  print '(3a,i0)', '[', pc(), '] ', len(pc())
  call pt('abcdefg')
  print '(i0,1x,2f4.1)', size(rf(2.5)), rf(2.5)
  print '(3a,i0)', '[', rc(), '] ', len(rc())
  print '(3a,i0)', '[', bc('xy'), '] ', len(bc('xy'))
  print '(i0,1x,i0)', np, nb
  call direct()
contains
  subroutine direct()
    use hidden_sizes
    use base_counts, only: nb
    character(len=6) :: w(5)
    nb = 3
    print '(i0,1x,3i4)', size(bf()), bf()
    w = pw(3)
    print '(i0,1x,i0,1x,a)', size(pw(3)), len(pw(1)), w(5)
  end subroutine direct
end program main
