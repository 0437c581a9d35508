!HPF$ distribute a &
!HPF$ (block)
!HPF$ align x(i) with t(i)
!HPF$ independent, new(i)
end
