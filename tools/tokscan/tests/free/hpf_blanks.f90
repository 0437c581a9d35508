!HPF$ align with t :: a, b
!HPF$ align with *t :: a
!HPF$ align withx(i) with t(i)
!HPF$ distribute onto p :: a
!HPF$ distribute ontop :: a
!HPF$ distribute a(block) onto p
!HPF$ align with t(i) :: a
end
